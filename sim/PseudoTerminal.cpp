/*
 * Makes a raw pseudo-terminal pair and keeps both ends open until Close or the destructor.
 */
#include "sim/PseudoTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

bool PseudoTerminal::Open() {
    Close();
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    char name[128];
    int slave = -1;
    if (grantpt(master) == 0 && unlockpt(master) == 0 && ptsname_r(master, name, sizeof name) == 0)
        slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        close(master);
        return false;
    }
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    // The existing flags are read first, so O_NONBLOCK is added to them instead of replacing them.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // The members are set after the last step that can return false, so a failed Open leaves the
    // object closed.
    m_master = master;
    m_slaveHold = slave;
    m_path = name;
    return true;
}

void PseudoTerminal::DropUnreadInput() const {
    // The slave's input queue holds what was written to the master.
    if (m_slaveHold >= 0)
        tcflush(m_slaveHold, TCIFLUSH);
}

void PseudoTerminal::Close() {
    if (m_master >= 0)
        close(m_master);
    if (m_slaveHold >= 0)
        close(m_slaveHold);
    m_master = m_slaveHold = -1;
    m_path.clear();
}

} // namespace sim
