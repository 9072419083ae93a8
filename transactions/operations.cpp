#include "transactions/operations.h"

#include "serial/commcontrol.h"

namespace transactions {

Operations::Operations(serial::CommControl &comm, Panel &panel, QObject *parent)
    : QObject(parent), m_comm(comm), m_panel(panel), m_transaction(comm, panel)
{
    m_timer2.setTimerType(Qt::PreciseTimer);
}

Operations::~Operations() = default;

void Operations::startUp() {}
void Operations::selectPort() {}
void Operations::selectBaud() {}
void Operations::openPort() {}
void Operations::closePort() {}
void Operations::OpenOnComm() {}
void Operations::CloseOnComm() {}
void Operations::singlePoll() {}
void Operations::startCyclic() {}
void Operations::stopCyclic() {}
void Operations::tick() {}
void Operations::writeSetting(int) {}
void Operations::changeAddress() {}
void Operations::readAddress() {}
void Operations::readProbeLow() {}
void Operations::readProbeHigh() {}
void Operations::computeCalibration() {}
void Operations::dispatchReply() {}

} // namespace transactions
