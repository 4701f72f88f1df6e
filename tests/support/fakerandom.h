#pragma once

#include "model/randomsource.h"

#include <QList>

// Answers from a script: the reals in order, starting again from the first when used up.
class ScriptedRandomSource : public RandomSource
{
public:
    explicit ScriptedRandomSource(QList<double> reals = {}) : reals(std::move(reals)) {}

    QList<double> reals;
    int realCalls = 0;

    int bounded(int low, int) override { return low; }
    double real() override
    {
        if (reals.isEmpty())
            return 0.0;
        return reals.at(realCalls++ % reals.size());
    }
};
