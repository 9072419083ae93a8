#include "transactions/panel.h"

#include "registers/numbertext.h"

namespace transactions {

std::optional<double> enteredNumber(const Panel &panel, Control control, int index)
{
    return numbertext::parse(panel.text(control, index).toStdString());
}

QString integerText(double value)
{
    return QString::number(value + 0.0, 'f', 0);
}

} // namespace transactions
