// Helpers shared by the resistor, inductor and capacitor.
#pragma once

#include "elements/element.h"

// The present temperature minus the nominal one.
inline double temperature_difference()
{
    return g_temperature - g_nominal_temperature;
}

// 1 + tc1*dT + tc2*dT^2 at the present temperature.
inline double temperature_factor(double tc1, double tc2)
{
    const double dt = temperature_difference();
    return 1 + tc1 * dt + tc2 * dt * dt;
}
