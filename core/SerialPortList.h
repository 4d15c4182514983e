#pragma once
// The COM ports of the machine as the main window watches them.
#include <string>
#include <vector>

// Fills `all` with every COM number that exists, `free` with those that could be opened, `busy`
// with those in use (by another program or this one's own link). Only the machine's serial
// devices and the settings file's ports are tried.
void EnumSerialPorts(std::vector<int>& all, std::vector<int>& free, std::vector<int>& busy);

// A link whose drive stopped answering: the ports are enumerated (into all, free, busy); true when
// the adapter known by `identity` is still there and still held by the link (the drive is silent,
// the link stays), false when it is gone or opens freely (it was unplugged: the link is lost).
bool AdapterStillHeld(const std::string& identity, std::vector<int>& all, std::vector<int>& free,
                      std::vector<int>& busy);
// A lost link's adapter: the ports are enumerated; its COM number when it is present now, else 0.
int PresentPortOf(const std::string& identity, std::vector<int>& all, std::vector<int>& free,
                  std::vector<int>& busy);
