#include "forms.h"

#include "experiments/propagation/Form1.h"
#include "menu.h"

namespace ondes {

std::vector<FormEntry> programForms() {
    return {
        {"menu", &menu::make},
        {"Form1", &Form1::make},
    };
}

}  // namespace ondes
