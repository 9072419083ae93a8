#pragma once

#include "app/frmmain.h"
#include "serial/serialcontrol.h"
#include "transactions/operations.h"

// The running tool: the serial control on the real port, the window and the operations that
// join them.
class Tool final
{
public:
    Tool();

    // The window's load event, then the window appears in the middle of the screen.
    void start();

    frmMain &window() { return m_window; }
    serial::SerialControl &comm() { return m_comm; }
    transactions::Operations &operations() { return m_operations; }

private:
    serial::SerialControl m_comm;
    frmMain m_window;
    transactions::Operations m_operations;
};
