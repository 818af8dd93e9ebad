#include "engine/core/Log.h"

int main() {
    engine::log::Info("DalboPhone desktop host");
    return 0;
}
