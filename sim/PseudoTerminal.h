#pragma once
// A pseudo-terminal pair: the program under test opens Path() as its serial port; the peer reads
// and writes Master(). The terminal starts raw (no echo, no line editing) and stays alive while
// this object lives, between the program's opens too.
#include <string>

namespace sim {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal() { Close(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // A new terminal; false when none could be made. The master side is non-blocking.
    bool Open();
    // Removes the terminal: a program that has it open sees it hang up.
    void Close();

    bool IsOpen() const { return m_master >= 0; }
    int Master() const { return m_master; }
    const std::string& Path() const { return m_path; }
    // Drops what the program's side has received and not read yet.
    void DropUnreadInput() const;

private:
    int m_master = -1;
    int m_slaveHold = -1;
    std::string m_path;
};

} // namespace sim
