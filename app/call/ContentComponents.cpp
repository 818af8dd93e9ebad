// The registrations of the components a call's character object carries.
#include "call/CameraData.h"
#include "call/DalboContentsInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// The quoted names are separate strings: renaming a member in C++ does not change the name it is
// registered under.
const engine::ComponentRegistration<DalboContentsInfo> kDalboContentsInfo("DalboContentsInfo", [](auto& type) {
    type.Field("_backgroundName", &DalboContentsInfo::_backgroundName)
        .Field("_randomMax", &DalboContentsInfo::_randomMax)
        .Field("_useZoom", &DalboContentsInfo::_useZoom);
});

// CameraInfo is a plain struct held by value in CameraData's list, not a component, hence the
// value type registration.
const engine::ValueTypeRegistration<CameraInfo> kCameraInfo("CameraInfo", [](auto& type) {
    type.Field("_position", &CameraInfo::_position)
        .Field("_zoomOutDelay", &CameraInfo::_zoomOutDelay)
        .Field("_zoomOutRotate", &CameraInfo::_zoomOutRotate)
        .Field("_zoomInDelay", &CameraInfo::_zoomInDelay)
        .Field("_zoomInRotate", &CameraInfo::_zoomInRotate);
});

// Stands after kCameraInfo, and objects of one file are initialised in order, so the element type
// is registered before the list that holds it.
const engine::ComponentRegistration<CameraData> kCameraData("CameraData", [](auto& type) {
    type.Field("_cameraInfoList", &CameraData::_cameraInfoList);
});

}  // namespace
