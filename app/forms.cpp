/*
 * Pairs each form name with the function that makes it, the list main hands to the Toolkit before
 * starting startupForm.
 */
#include "forms.h"

#include "experiments/propagation/Form1.h"
#include "experiments/propagation/Form2.h"
#include "experiments/propagation/Form3.h"
#include "menu.h"

namespace ondes {

std::vector<FormEntry> programForms() {
    return {
        {"menu", &menu::make},
        {"Form1", &Form1::make},
        {"Form2", &Form2::make},
        {"Form3", &Form3::make},
    };
}

}  // namespace ondes
