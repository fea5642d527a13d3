// The one pet state of the process.
#include "behaviour/pet_state.h"

pet_state_record *pet_state;
