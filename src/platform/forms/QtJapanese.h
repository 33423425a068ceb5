#pragma once
// Qt's own dialogs (folder browse, file open, its context menus) in
// Japanese. Every text of this program is Japanese, so Qt's are too,
// whatever the desktop's locale.

class QCoreApplication;

// Installs Qt's Japanese translations; false when they are not installed.
bool InstallQtJapanese(QCoreApplication& app);
