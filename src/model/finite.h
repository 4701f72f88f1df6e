#pragma once

#include "model/errors.h"

#include <QString>
#include <cmath>
#include <initializer_list>

// Finite inputs can still overflow (1e308 * 10) or cancel into nan (inf - inf).
// Every computation checks what it is about to show, in a cell, the log or a
// drawing, and turns a value that is not finite into a reported failure instead.

// The reason every such failure gives.
inline QString NotFiniteReason()
{
    return QStringLiteral("Die Werte sind zu gross für eine Berechnung.");
}

inline bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

template <class Container>
bool AllFinite(const Container& values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Raises QuendrixError(Runtime, NotFiniteReason()) unless every value is finite.
inline void RequireFinite(std::initializer_list<double> values)
{
    if (!AllFinite(values))
        throw QuendrixError(ErrorKind::Runtime, NotFiniteReason());
}

template <class Container>
void RequireFinite(const Container& values)
{
    if (!AllFinite(values))
        throw QuendrixError(ErrorKind::Runtime, NotFiniteReason());
}
