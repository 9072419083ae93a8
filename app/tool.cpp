#include "app/tool.h"

Tool::Tool() : m_operations(m_comm, m_window)
{
    m_window.connectOperations(m_operations);
}

void Tool::start()
{
    m_operations.startUp();
    m_window.centreOnScreen();
    m_window.show();
}
