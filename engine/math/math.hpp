#pragma once

// The engine's maths: scalar helpers, vectors, rotations, colours, boxes and the random generator.
#include "engine/math/bounds.hpp"
#include "engine/math/color.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/random_source.hpp"
#include "engine/math/ray.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
