/*
 * Answers each dialog from queues that a test fills beforehand, and logs every box in the order
 * shown. Each override first appends a Shown record, then takes the front answer of its queue.
 * When a queue is empty, the answer is no, an empty string or an empty list, so a test that
 * scripts too few answers gets refusals, not a crash.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "commands/dialogs.h"

// Answers the program's dialogs from a script and records every box shown, so tests run
// without anyone at the screen.
class ScriptedDialogs : public ostravel::Dialogs
{
public:
    struct Shown
    {
        // For text boxes, text holds the prompt and initial holds the preset text; for open boxes,
        // text holds the filters; for folder boxes, initial holds the starting folder.
        QString kind; // "message", "warning", "question", "text", "open", "folder"
        QString title;
        QString text;
        QString initial;
    };

    void showMessage(const QString& title, const QString& text) override
    {
        shown.append({QStringLiteral("message"), title, text, {}});
    }
    void showWarning(const QString& title, const QString& text) override
    {
        shown.append({QStringLiteral("warning"), title, text, {}});
    }
    bool askYesNo(const QString& title, const QString& text) override
    {
        shown.append({QStringLiteral("question"), title, text, {}});
        // Answers are used front first, one for each question asked.
        return !yesNoAnswers.isEmpty() && yesNoAnswers.takeFirst();
    }
    QString askText(const QString& title, const QString& prompt, const QString& initial) override
    {
        shown.append({QStringLiteral("text"), title, prompt, initial});
        return textAnswers.isEmpty() ? QString() : textAnswers.takeFirst();
    }

    QStringList openFileNames(const QString& title, const QStringList& filters) override
    {
        // The filters are joined with ";;", so a test can compare them as one string.
        shown.append({QStringLiteral("open"), title, filters.join(QStringLiteral(";;")), {}});
        return fileAnswers.isEmpty() ? QStringList() : fileAnswers.takeFirst();
    }
    QString existingFolder(const QString& caption, const QString& initialFolder) override
    {
        shown.append({QStringLiteral("folder"), caption, {}, initialFolder});
        return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
    }

    // Gives the text of every box of one kind, in the order shown, for example all warnings.
    QStringList texts(const QString& kind) const
    {
        QStringList result;
        for (const Shown& box : shown) {
            if (box.kind == kind)
                result << box.text;
        }
        return result;
    }

    QStringList textAnswers;
    QList<bool> yesNoAnswers;
    QList<QStringList> fileAnswers;
    QStringList folderAnswers;
    QList<Shown> shown;
};
