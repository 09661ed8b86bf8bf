#include "ui/qt/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/translations.h"

void LoadToolkitTranslations(QCoreApplication& application)
{
    const Catalog* catalog = UserCatalog();
    if (catalog == nullptr) return;
    auto* translator = new QTranslator(&application);
    if (translator->load(QString("qtbase_") + catalog->language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}
