#include "ui/qt/accessible_address.h"

#include <QAccessibleWidget>

#include "ui/qt/ipv4_address_field.h"

namespace {

class AddressFieldInterface final : public QAccessibleWidget {
public:
    explicit AddressFieldInterface(Ipv4AddressField* field) : QAccessibleWidget(field, QAccessible::Grouping) {}

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value) return static_cast<Ipv4AddressField*>(widget())->ShownAddress();
        return QAccessibleWidget::text(type);
    }
};

} // namespace

QAccessibleInterface* MakeAddressFieldInterface(Ipv4AddressField* field)
{
    return new AddressFieldInterface(field);
}
