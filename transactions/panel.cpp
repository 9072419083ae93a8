#include "transactions/panel.h"

#include "registers/numbertext.h"

namespace transactions {

std::optional<double> enteredNumber(const Panel &panel, Control control, int index)
{
    return numbertext::parse(panel.text(control, index).toStdString());
}

} // namespace transactions
