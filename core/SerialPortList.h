#pragma once
// The COM ports of the machine as the main window watches them.
#include <vector>

// Fills `all` with every COM number that exists, `free` with those that could be opened, `busy`
// with those in use (by another program or this one's own link). Only the machine's serial
// devices and the settings file's ports are tried.
void EnumSerialPorts(std::vector<int>& all, std::vector<int>& free, std::vector<int>& busy);
