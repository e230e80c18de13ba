define(function(){return {"line_id":"2005","line_name":"天机法师"};});/* zandrel offline sample */
