#include "ui/widgets/TouchEnvelope.h"

void TouchEnvelope::layoutHandles (bool includeLeading)
{
    (void) includeLeading;
}
