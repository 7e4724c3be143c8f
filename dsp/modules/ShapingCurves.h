#pragma once

// The asymmetric soft clipper: the identity on [-0.65, 0.75], quadratic knees that flatten at about +0.95
// and -0.95, and nearly flat lines beyond 1.15 and below -1.25.
float asymmetricSoftClip (float v);
