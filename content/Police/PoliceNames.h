#pragma once
// Names of the police: pool names (carried by every pooled instance as its scene object name;
// kill objectives match them by substring, so neither contains another kind's name), the
// templates, the wreck effect and the controller's scene object.
namespace Content::Police {

inline constexpr const char* kOfficer = "PoliceOfficer";
inline constexpr const char* kCruiser = "PoliceCruiser";
inline constexpr const char* kMulticolorFx = "fxMulticolor";
inline constexpr const char* kTemplatePrefix = "Police/";
inline constexpr const char* kControllerObject = "PoliceController";
// Officers standing in the scene as level targets, not pooled.
inline constexpr const char* kPostedOfficerTemplate = "Police/PostedOfficer";

}  // namespace Content::Police
