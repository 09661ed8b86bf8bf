#pragma once

class QCoreApplication;

// Qt's own texts (an entry field's context menu, the standard buttons) in
// the language the program speaks, where the system has Qt's catalogs for
// it; in English, or without them, Qt's English.
void LoadToolkitTranslations(QCoreApplication& application);
