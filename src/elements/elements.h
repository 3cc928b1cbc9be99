// Every element class and the coupling record, for the readers that build them.
#pragma once

#include "elements/bar.h"
#include "elements/capacitor.h"
#include "elements/coupling.h"
#include "elements/diode.h"
#include "elements/element.h"
#include "elements/inductor.h"
#include "elements/probes.h"
#include "elements/resistor.h"
#include "elements/source.h"
#include "elements/switches.h"
