#include "ui/qt/accessible_address.h"

#include <QAccessibleWidget>

#include "ui/qt/ipv4_address_field.h"

namespace {

class AddressFieldInterface final : public QAccessibleWidget {
public:
    explicit AddressFieldInterface(Ipv4AddressField* field) : QAccessibleWidget(field, QAccessible::Grouping) {}

    QString text(QAccessible::Text type) const override
    {
        QString address = static_cast<Ipv4AddressField*>(widget())->ShownAddress();
        if (type == QAccessible::Value) return address;
        // Orca says a group's label, name and role as the focus enters one
        // of its parts, never its value: the address goes in the name too.
        if (type == QAccessible::Name && !address.isEmpty()) return QAccessibleWidget::text(type) + ' ' + address;
        return QAccessibleWidget::text(type);
    }
};

} // namespace

QAccessibleInterface* MakeAddressFieldInterface(Ipv4AddressField* field)
{
    return new AddressFieldInterface(field);
}
