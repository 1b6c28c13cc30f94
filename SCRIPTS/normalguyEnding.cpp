/*
 * Hands normalguyEnding to the MARISOT_BEHAVIOUR macro and adds no code of its own.
 */
#include "SCRIPTS/normalguyEnding.h"

MARISOT_BEHAVIOUR(normalguyEnding)
