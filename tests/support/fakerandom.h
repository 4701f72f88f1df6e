#pragma once

#include "model/randomsource.h"

#include <QList>
#include <QRandomGenerator>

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

// Reproducible random numbers from a seed.
class SeededRandomSource : public RandomSource
{
public:
    explicit SeededRandomSource(quint32 seed) : m_generator(seed) {}
    int bounded(int low, int high) override { return m_generator.bounded(low, high); }
    double real() override { return m_generator.generateDouble(); }

private:
    QRandomGenerator m_generator;
};
