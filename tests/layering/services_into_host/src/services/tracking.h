#pragma once
#include "host/native_host.h"
