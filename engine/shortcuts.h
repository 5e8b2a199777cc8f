// The engine's sources build twice. As the engine they take the shortcuts
// that make it fast; built with VELMORA_PLAIN_PATH (the tests do this) they
// take none: the general power function for every power, every element at
// every trial depth, both secant residuals afresh on every pass, and every
// text converted the long way. Each shortcut gives the very numbers the
// plain code gives; a test runs both builds over a million channels and
// requires the same numbers, texts and error kinds. Each shortcut stands
// next to the plain code it stands in for, under `if constexpr (SHORTCUTS)`.
#pragma once

namespace velmora {

#ifdef VELMORA_PLAIN_PATH
inline constexpr bool SHORTCUTS = false;
#else
inline constexpr bool SHORTCUTS = true;
#endif

}  // namespace velmora
