// Everything a form unit needs: the application object, forms and the first controls.
#pragma once
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/GraphicControl.h"
#include "platform/forms/MakeControl.h"
#include "platform/forms/PaintBox.h"
#include "platform/forms/Panel.h"
#include "platform/forms/RadioGroup.h"
