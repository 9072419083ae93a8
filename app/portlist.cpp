#include "app/portlist.h"

#include <QStringList>

#include "serial/portnames.h"

PortList::PortList(QWidget *parent) : QComboBox(parent)
{
    for (int n = 1; n <= serial::kPortCount; ++n)
        addItem(serial::portName(n));
    refreshToolTips();
}

void PortList::showPopup()
{
    refreshToolTips();
    QComboBox::showPopup();
}

void PortList::refreshToolTips()
{
    const QStringList tips = serial::portToolTips();
    for (int i = 0; i < count() && i < tips.size(); ++i)
        setItemData(i, tips.at(i), Qt::ToolTipRole);
}
