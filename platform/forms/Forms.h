// Everything a form unit needs: the application object, forms and the first controls.
#pragma once
#include "Application.h"
#include "Form.h"
#include "GraphicControl.h"
#include "PaintBox.h"
#include "Panel.h"
#include "RadioGroup.h"
