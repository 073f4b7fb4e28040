// STAND-IN bodies until the bonuses, bosses and parasites are built.
#include "puzzle/blocks/block.h"

int TBlock::BonusApply() { return 0; }
int TBlock::Explode(int) { return 0; }
int TBlock::UpdateParaziteEffects(float) { return 0; }
