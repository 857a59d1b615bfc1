#pragma once

#include <cstdio>

#include <QString>

#include "commands/dialogs.h"

// Answers the window's boxes without a screen: the prompts with fixed entries, the folder
// dialog with a fixed folder; failures are printed.
class AnsweringDialogs : public ostravel::Dialogs
{
public:
    void showMessage(const QString&, const QString&) override {}
    void showWarning(const QString&, const QString& text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    bool askYesNo(const QString&, const QString&) override { return false; }
    QString askText(const QString&, const QString&, const QString&) override { return text; }
    QStringList openFileNames(const QString&, const QStringList&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return folder; }

    QString text;
    QString folder;
};
