#pragma once

#include <QString>

namespace ostravel {

// Every place a trapped failure can be reported from, as the error report names it: the
// program's design gives each procedure its name, and users quote these in their reports.
inline const QString kFormLoadLocation = QStringLiteral("Ostravel2021/08/31.Form1.Form_Load");
inline const QString kAddAllLocation = QStringLiteral("Ostravel2021/08/31.Form1.PushButton1_Click");
inline const QString kStartWrappingLocation =
    QStringLiteral("Ostravel2021/08/31.Form1.PushButton2_Click");
inline const QString kClearListLocation =
    QStringLiteral("Ostravel2021/08/31.Form1.PushButton3_Click");
inline const QString kAddTextFilesLocation =
    QStringLiteral("Ostravel2021/08/31.Form1.PushButton4_Click");
inline const QString kLoadSamplesLocation =
    QStringLiteral("Ostravel2021/08/31.Form1.PushButton5_Click");
inline const QString kOutputFolderLocation =
    QStringLiteral("Ostravel2021/08/31.Form1.PushButton7_Click");
inline const QString kWrapModeClickLocation =
    QStringLiteral("Ostravel2021/08/31.Form1.Option_Click");
inline const QString kOutputFolderChangeLocation =
    QStringLiteral("Ostravel2021/08/31.Form1.Text1_Change");
inline const QString kFolderScanLocation =
    QStringLiteral("Marvettle2021/08/31.AddFolder.GetSubDirectories2016");

} // namespace ostravel
