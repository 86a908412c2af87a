#pragma once
#include "services/some_service.h"
