#include "util/FreeRotateHandle.h"

void FreeRotateHandle::OnEnable() { rot = transform().Rotation(); }

// Late in the frame, so that parents turned by Update or by tweens are undone too.
void FreeRotateHandle::LateUpdate() { transform().SetRotation(rot); }
