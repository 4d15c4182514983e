/*
 * Looks up a channel's class and keeps the largest magnitude per class, so a sample of one channel
 * widens the range of all channels in its class.
 */
#include "scope/ScopeScale.h"

#include <cmath>

std::string CScopeClassScale::GetChannelClass(int number) const {
    auto it = m_classOf.find(number);
    return it == m_classOf.end() ? std::string() : it->second;
}

// NaN and infinity are ignored: an infinite maximum would stay until ClearMaxima.
void CScopeClassScale::UpdateClassMax(int number, double value) {
    auto cls = m_classOf.find(number);
    if (cls == m_classOf.end() || !std::isfinite(value))
        return;
    const double magnitude = std::fabs(value);
    auto it = m_max.find(cls->second);
    if (it == m_max.end())
        m_max.emplace(cls->second, magnitude);
    else if (magnitude > it->second)
        it->second = magnitude;
}

double CScopeClassScale::GetClassMax(int number) const {
    auto cls = m_classOf.find(number);
    if (cls == m_classOf.end())
        return kEmptyClassMax;
    auto it = m_max.find(cls->second);
    return it == m_max.end() ? kEmptyClassMax : it->second;
}

// A largest sample of -10 gives 12.
double CScopeClassScale::RangeOf(int number) const {
    return std::fabs(GetClassMax(number) * 1.2);
}
