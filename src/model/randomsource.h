#pragma once

#include <QRandomGenerator>

// Where random row colours and placeholder values come from; tests inject a fixed sequence.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A whole number in [low, high).
    virtual int bounded(int low, int high) = 0;
    // A real number in [0, 1).
    virtual double real() = 0;
};

class SystemRandomSource : public RandomSource
{
public:
    int bounded(int low, int high) override { return QRandomGenerator::global()->bounded(low, high); }
    double real() override { return QRandomGenerator::global()->generateDouble(); }
};
