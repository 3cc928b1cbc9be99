' ----------------------------------------------
' Script Created by Navilux Veltrum Version 12.0
' Expect 2 args, first the project name,        
'                second the design name,        
' ----------------------------------------------
Dim oTorvexApp
Dim oDesktop
Dim oProject
Dim oDesign
Dim oEditor
Dim oModule
Set oTorvexApp = CreateObject("TorvexVelCir.VelCirScript")
Set oArgs = TorvexScript.arguments
Set oDesktop = oTorvexApp.GetAppDesktop()
Set oProject = oDesktop.NewProject
oProject.InsertDesign "Veltrum Circuit", oArgs(1), "", ""
Set oDesign = oProject.GetActiveDesign()
Set oEditor = oDesign.SetActiveEditor("SchematicEditor")
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "Res", "Id:=", _
  "3"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.01524, "Y:=", 0, _
  "Angle:=", 0, "Flip:=", false) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "3", "Points:=", Array(_
  "(0.02032, 0)", "(0.0254, 0)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "3", "Points:=", Array(_
  "(0.01016, 0)", "(0.00508, 0)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Res;3"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Res;3"), Array("NAME:ChangedProps", _
  Array("NAME:R", "OverridingDef:=", true, "Value:=", "1000ohm"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "Res", "Id:=", _
  "4"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0.03048, "Y:=", 0.00508, _
  "Angle:=", 90, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Res;4"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "2"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@Res;4"), Array("NAME:ChangedProps", _
  Array("NAME:R", "OverridingDef:=", true, "Value:=", "2000ohm"))))
oEditor.CreateComponent Array("NAME:ComponentProps", "Name:=", "VDC", "Id:=", _
  "5"), Array("NAME:Attributes", "Page:=", 1, "X:=", 0, "Y:=", 0.00508, _
  "Angle:=", 0, "Flip:=", false) 
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VDC;5"), Array("NAME:ChangedProps", _
  Array("NAME:Name", "OverridingDef:=", true, "Value:=", "1"))))
oEditor.ChangeProperty Array("NAME:AllTabs", Array("NAME:PassedParameterTab", _
  Array("NAME:PropServers", "CompInst@VDC;5"), Array("NAME:ChangedProps", _
  Array("NAME:V", "OverridingDef:=", true, "Value:=", "10V"))))
oEditor.CreateGround Array("NAME:GroundProps", "Id:=", "1"), Array(_
  "NAME:Attributes", "Page:=", 1, "X:=", 0, "Y:=", 0.00762, "Angle:=", 0, _
  "Flip:=", false) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0, 0)", "(0.00508, 0)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0.0254, 0)", "(0.03048, 0)")), Array("NAME:Attributes", "Page:=", 1) 
oEditor.CreateWire Array("NAME:WireData", "Id:=", "1", "Points:=", Array(_
  "(0, 0.01016)", "(0.03048, 0.01016)")), Array("NAME:Attributes", "Page:=", _
  1) 
oEditor.ZoomToFit
oProject.SaveAs oArgs(0), TRUE
