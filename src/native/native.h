// What every extension module is written with. This header is precompiled.
#pragma once

#include "native/arrays.h"
#include "native/errors.h"
#include "native/function.h"
#include "native/gate.h"
#include "native/interpreter.h"
#include "native/lookup.h"
#include "native/object.h"
#include "native/scope.h"
