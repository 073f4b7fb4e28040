#include "framework/core/framework_globals.h"

#include "framework/core/graphics_state.h"
#include "framework/core/made_counts.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/particles.h"
#include "framework/effects/poly_anim.h"
#include "framework/text/bmfont.h"
#include "framework/widgets/widget_manager.h"

void ResetFrameworkGlobals() {
    // A run's pictures are its own: none is decoded for the next one.
    StopFrameworkThreads();
    ResetMainLoopGlobals();
    ResetMouseGlobals();
    ResetWidgetGlobals();
    ResetPolyAnimGlobals();
    ResetGraphicsStateGlobals();
    ResetParticleGlobals();
    ResetBMFontGlobals();
    ResetMadeCounts();
}
