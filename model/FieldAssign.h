#pragma once

// Small helpers for the compare-store-notify setters of the settings model classes.

#include <QList>

namespace FieldAssign {

// Stores v into member when it differs; returns true when the member changed.
template <typename T, typename V>
inline bool assign(T &member, const V &v)
{
    if (member == v)
        return false;
    member = v;
    return true;
}

// Lists whose length is fixed by their owner (the loaders and writers index them
// directly): a value of another length is refused.
template <typename T>
inline bool assignFixed(QList<T> &member, const QList<T> &v)
{
    if (v.size() != member.size() || member == v)
        return false;
    member = v;
    return true;
}

// Fixed-length lists of child objects: also refuses null entries.
template <typename T>
inline bool assignFixedObjects(QList<T *> &member, const QList<T *> &v)
{
    if (v.contains(nullptr))
        return false;
    return assignFixed(member, v);
}

} // namespace FieldAssign

// Declares the getter and the compare-store-notify setter of a plain member
// property `m_<name>` whose change signal is `signal`.
#define VESKO_MEMBER_PROPERTY(Type, name, Setter, signal)                                          \
    Type name() const { return m_##name; }                                                         \
    void Setter(Type v)                                                                            \
    {                                                                                              \
        if (FieldAssign::assign(m_##name, v))                                                      \
            emit signal();                                                                         \
    }

// The same for a list whose length is fixed at construction.
#define VESKO_FIXED_LIST_PROPERTY(Type, name, Setter, signal)                                      \
    Type name() const { return m_##name; }                                                         \
    void Setter(const Type &v)                                                                     \
    {                                                                                              \
        if (FieldAssign::assignFixed(m_##name, v))                                                 \
            emit signal();                                                                         \
    }
