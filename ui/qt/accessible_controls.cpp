#include "ui/qt/accessible_controls.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QProgressBar>

#include "ui/qt/accessible_address.h"
#include "ui/qt/accessible_choice.h"
#include "ui/qt/accessible_password.h"
#include "ui/qt/ipv4_address_field.h"

namespace {

class ProgressBarInterface final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressBarInterface(QProgressBar* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text type) const override
    {
        // "40%", as the bar would show it.
        if (type == QAccessible::Value) return Bar()->text();
        return QAccessibleWidget::text(type);
    }
    QVariant currentValue() const override { return Bar()->value(); }
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    QProgressBar* Bar() const { return static_cast<QProgressBar*>(widget()); }
};

QAccessibleInterface* MakeInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(Ipv4AddressField::staticMetaObject.className())) {
        return MakeAddressFieldInterface(static_cast<Ipv4AddressField*>(object));
    }
    if (className == QLatin1String("QComboBox")) return MakeChoiceInterface(static_cast<QComboBox*>(object));
    if (className == QLatin1String("QProgressBar")) return new ProgressBarInterface(static_cast<QProgressBar*>(object));
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(MakeInterface);
        InstallAccessiblePasswords();
        return true;
    }();
    (void)installed;
}
