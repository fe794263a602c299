#pragma once
// The control values of a controllable unit: written by the input reader every frame, read
// by the unit at its physics steps and by its animation driver. Horizontal and Vertical are
// axis values in -1..1; Fly, Jump and Attack are requests.
namespace Quorvale::Game {

class IControlable {
public:
    virtual ~IControlable() = default;
    virtual float Horizontal() const = 0;
    virtual void SetHorizontal(float value) = 0;
    virtual float Vertical() const = 0;
    virtual void SetVertical(float value) = 0;
    virtual bool Fly() const = 0;
    virtual void SetFly(bool value) = 0;
    virtual bool Jump() const = 0;
    virtual void SetJump(bool value) = 0;
    virtual bool Attack() const = 0;
    virtual void SetAttack(bool value) = 0;
};

}  // namespace Quorvale::Game
