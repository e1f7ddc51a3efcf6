#pragma once

// The nutrition module joins the program: its page fills module page 5.
void RegisterNutritionModule();
