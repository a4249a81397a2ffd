#pragma once
// The command line's JSON text helpers are the core's.
#include "core/util/JsonText.h"
