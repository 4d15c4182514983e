#pragma once
// Auto scale by channel class: the channels of one class (a column of the channel table) share
// one symmetric Y range, 1.2 times the largest magnitude seen in any of them. A channel number
// without a table row belongs to no class and keeps the range of a class without values (+-6).
#include <map>
#include <string>

class CScopeClassScale {
public:
    static constexpr double kEmptyClassMax = 5;

    // The class of a channel number; a later row of the same number replaces an earlier one.
    void SetChannelClass(int number, const std::string& className) { m_classOf[number] = className; }
    void ClearChannelClasses() { m_classOf.clear(); }
    // The class of a number, "" for a number without a row.
    std::string GetChannelClass(int number) const;
    bool HasClass(int number) const { return m_classOf.count(number) != 0; }

    // Forgets the values seen (before a frame or a sampling run).
    void ClearMaxima() { m_max.clear(); }
    // Takes a sample's magnitude into the channel's class; nothing for a number without a row.
    void UpdateClassMax(int number, double value);
    // The largest magnitude of the channel's class, kEmptyClassMax when it has none.
    double GetClassMax(int number) const;
    // Half the channel's symmetric range: |class maximum x 1.2|.
    double RangeOf(int number) const;

private:
    std::map<int, std::string> m_classOf;
    std::map<std::string, double> m_max;
};
