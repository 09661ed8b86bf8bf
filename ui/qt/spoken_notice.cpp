#include "ui/qt/spoken_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* MakeNotificationInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String(SpokenNotice::staticMetaObject.className())) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

void InstallNotificationInterface()
{
    static const bool installed = [] {
        QAccessible::installFactory(MakeNotificationInterface);
        return true;
    }();
    (void)installed;
}

} // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent)
{
    InstallNotificationInterface();
    setObjectName("spokenNotice");
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void SpokenNotice::Say(const QString& text)
{
    // Hidden first, so that a text said twice is shown, and heard, twice.
    hide();
    setAccessibleName(text);
    show();
}
