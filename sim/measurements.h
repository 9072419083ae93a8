#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "sim/registerwords.h"

namespace sim {

// The board's live readings: each measurement drifts slowly around its typical value with a little
// noise on top, and the three live probe voltages (the register map's live rows 10, 14 and 19)
// follow them.
class Measurements final
{
public:
    // `cold` puts the air temperature below zero and the soil temperature around zero.
    Measurements(std::uint64_t seed, bool cold);

    // The words of a board fresh from the factory: typical measurements and default settings.
    static RegisterWords typicalWords(bool cold);

    // Takes the measurements in `words` (registers 0 to 5) as the values to drift around.
    void centreOn(const RegisterWords &words);

    // One new sample of every live register, written into `words`.
    void step(RegisterWords &words);

private:
    struct Channel {
        int reg;          // register index
        double typical;   // the value it drifts around, in the unit shown
        double spread;    // how far the slow drift wanders (one standard deviation)
        double noise;     // sample-to-sample noise (one standard deviation)
        double low;       // physical limits of the sensor
        double high;
        double drift = 0; // current offset of the slow drift
    };

    std::array<Channel, 6> channels_;
    std::mt19937_64 rng_;
};

// The register word of a physical value under register r's display rule: hundredths,
// ten-thousandths or whole units, rounded to the nearest; negative values in two's complement, as
// the board keeps them.
std::uint16_t wordOf(int r, double value);

// The physical value of a word under register r's display rule (two's complement for the signed
// measurements). The inverse of wordOf.
double valueOf(int r, std::uint16_t word);

} // namespace sim
